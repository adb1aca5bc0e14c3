// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files carried inside the program, as every host looks them up: the form description under
// an entry of its own, and the pictures the description names, by plain file names only. A
// host brings where it keeps them (Qt's resources, the program file's resources, arrays
// compiled into the page's module); the rule for names and the errors are the same everywhere.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/FormReader.h"

namespace host {

// A name a description may give for a picture: not empty, no folder ('/' or '\'), no ".." and
// no leading '.', no control characters. Anything else could reach beyond the pictures.
bool IsPlainName(const std::string& name);

class ResourceTable {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Each gives the bytes of an entry, or nothing when the program carries no such entry. The
    // picture lookup is asked only about plain names.
    using FormLookup = std::function<std::optional<Bytes>()>;
    using PictureLookup = std::function<std::optional<Bytes>(const std::string& name)>;

    ResourceTable(FormLookup form, PictureLookup picture);

    // The form description. Throws EReadError when it is missing.
    std::string FormText() const;
    // The pictures by name, for the form reader: a name that is not plain, or names no picture,
    // is an EReadError. The loader keeps its own copy of the lookup.
    comp::ResourceLoader Pictures() const;

private:
    FormLookup form_;
    PictureLookup picture_;
};

} // namespace host
