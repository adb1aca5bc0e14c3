// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Framebuffers to and from PNG files (libpng), for the golden images.
#include <string>

#include "render/Framebuffer.h"

namespace golden {

// Reads an 8-bit RGB(A) PNG; false with `error` set when the file is missing or not a PNG.
bool ReadPng(const std::string& path, render::Framebuffer& out, std::string& error);
// Writes the framebuffer as an 8-bit RGB PNG; false with `error` set on failure.
bool WritePng(const std::string& path, const render::Framebuffer& fb, std::string& error);

} // namespace golden
