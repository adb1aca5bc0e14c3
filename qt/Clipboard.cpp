// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qt {

bool WriteClipboard(const std::string& utf8)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromStdString(utf8), QClipboard::Clipboard);
    return true;
}

std::optional<std::string> ReadClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

} // namespace qt
