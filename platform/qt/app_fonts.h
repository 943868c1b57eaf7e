// Application-wide font set-up: the Windows faces the program names resolve to installed fonts.
#pragma once

#include <QStringList>
#include <string_view>

#include "platform/font_faces.h"

namespace kpx {

// Installs QFont substitutions for every known Windows face, each to the families of its role
// followed, for a Latin face, by a Simplified-Chinese CJK family, so that widgets asking for
// "宋体" or "Times New Roman" get real glyphs for Chinese text. Needs a QGuiApplication; safe
// to call again.
void InstallAppFonts();

// The first installed family that can play a role; empty when none is installed.
QString InstalledFamily(FaceRole role);

// The families a role draws with: its installed family, and for a Chinese role whose family's
// half-width characters are not all half an em at the usual sizes, first an installed family
// whose are, so that numbers line up in columns.
QStringList RoleFamilies(FaceRole role);

// The families a LOGFONT-style request draws with, in fallback order: the face itself when it
// is installed and not one of the Windows names, the families of its role, and for a Latin
// role the CJK family that supplies the Chinese characters.
QStringList FamiliesFor(std::string_view face, int charSet, int pitchAndFamily);

} // namespace kpx
