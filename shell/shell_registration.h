// The file types of the desktop: a desktop entry and a shared-mime-info package.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

inline constexpr char kDesktopFileName[] = "kpx.desktop"; // under <data home>/applications
inline constexpr char kMimePackageName[] = "kpx.xml";     // under <data home>/mime/packages
inline constexpr char kAnalysisMimeType[] = "application/x-kpx";
inline constexpr char kTestFileMimeType[] = "application/x-rwb";
// The program's icon: Icon=kpx, the picture under <data home>/icons/hicolor/128x128/apps.
inline constexpr char kIconName[] = "kpx";
inline constexpr int kIconSide = 128;
std::string IconFilePath(const std::string& dataHome);

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty without either.
std::string XdgDataHome();

// One argument of an Exec key: quoted by the Desktop Entry rules ('"', '`', '$', '\' escaped
// inside the quotes), '%' doubled, then escaped as a string value ('\' written twice).
std::string DesktopExecArgument(std::string_view path);

// The desktop entry for the program at programPath: open with %f, a print action with /p.
// Empty when the path holds a character no Exec key can carry (a control character).
std::string DesktopEntryText(std::string_view programPath);
// The MIME package: .KPX and .RWB (any case); the "2" extensions get none.
std::string MimePackageText();

enum class Registration { Unchanged, Written, Failed };

// Writes both files under dataHome when their text differs from what is there (whole, through
// ReplaceFileContents), and the icon (PNG bytes of kIconSide pixels; none when empty), then,
// with runTools, starts update-mime-database and update-desktop-database detached. Failures
// are only returned, never shown.
Registration RegisterShellFileTypes(std::string_view programPath, const std::string& dataHome,
                                    bool runTools = true, std::string_view iconPng = {});
// Removes the files (when there) and, with runTools, updates the databases. False when a
// file was there and could not be removed.
bool UnregisterShellFileTypes(const std::string& dataHome, bool runTools = true);

} // namespace kpx
