// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointer as the page forwards it to a framed surface (the window or a box), in the
// surface's pixels: a press goes to the frame around the client area (its chrome) or to the
// client area, and the moves and the release that follow go where the press went.
namespace web {

enum class PointerKind { Press = 0, Move = 1, Release = 2, Lost = 3 };

// Who the press went to.
enum class PointerOwner { None, Client, Chrome };

} // namespace web
