#pragma once
#include <QIcon>
#include <QString>

// The pictures of the main window's toolbar buttons, drawn by key (no image files to ship).
namespace ToolbarIcons {
QIcon forKey(const QString& key);
} // namespace ToolbarIcons
