// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Resources.h"

#include <algorithm>
#include <utility>

#include "components/SysUtils.h"

namespace host {

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.front() == '.' || name.find("..") != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
    });
}

ResourceTable::ResourceTable(FormLookup form, PictureLookup picture) : form_(std::move(form)), picture_(std::move(picture))
{
}

std::string ResourceTable::FormText() const
{
    const std::optional<Bytes> bytes = form_();
    if (!bytes)
        throw comp::EReadError("embedded resource Form1.frm is missing");
    return {bytes->begin(), bytes->end()};
}

comp::ResourceLoader ResourceTable::Pictures() const
{
    return [picture = picture_](const std::string& name) {
        if (!IsPlainName(name))
            throw comp::EReadError("invalid resource name " + name);
        std::optional<Bytes> bytes = picture(name);
        if (!bytes)
            throw comp::EReadError("embedded resource " + name + " is missing");
        return std::move(*bytes);
    };
}

} // namespace host
