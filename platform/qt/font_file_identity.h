// What identifies the font files behind an installed family, as fontconfig lists them.
#pragma once

#include <QString>

namespace kpx {

// Every file and face index of the family with the file's size and change time, in a fixed
// order; empty when fontconfig lists no file for it. Any file replaced, added or removed
// gives a different text.
QString FontFileIdentity(const QString& family);

// The configuration files fontconfig read, each with its size and change time: a setting such
// as forced autohinting changes how a font measures without changing the font.
QString FontConfigIdentity();

} // namespace kpx
