// Starting the program the desktop names for a file's type, where the type is taken from the
// file's name: the desktop's own opener classifies a file by its content and so finds
// nothing for the tab-separated ".xls" (text/plain), and it reports nothing back either.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace kpx {

struct DesktopLaunch {
    QString program; // absolute
    QStringList arguments;
};

// The command line of a desktop entry's Exec value for one file: quoting and escapes as the
// desktop entry rules have them, %f %F %u %U the file, %c the name, %i "--icon" and the
// icon, %k the entry's path, %% a percent sign, the deprecated codes dropped; the file is
// appended when no code takes it. Empty for a malformed value.
QStringList DesktopExecArguments(const QString& exec, const QString& file, const QString& name,
                                 const QString& icon, const QString& entryPath);

// The desktop entry file of an application id ("vendor-app.desktop") in the XDG data
// folders' applications/ (also as "vendor/app.desktop"); empty when there is none.
QString FindDesktopEntry(const QString& desktopId);

// What starts the application of desktopId on file: none when the entry is missing,
// hidden, or names a program that cannot be found.
std::optional<DesktopLaunch> DesktopLaunchFor(const QString& desktopId, const QString& file);

} // namespace kpx
