// Whether a family's number characters are half an em, as measured by the Dc's metrics, and
// the answers remembered between starts.
#pragma once

#include <QString>
#include <string>

#include "platform/half_width_verdicts.h"

namespace kpx {

// Every one of kHalfWidthChars advances by half an em at each of the usual sizes, measured
// with whole-pixel hinted advances, the family alone.
bool MeasureHalfWidth(const QString& family);

// What a remembered answer for the family is tied to: its font files and what the measurement
// depends on besides them (fontconfig's configuration files, Qt's version, the sizes and
// characters measured). Empty when fontconfig lists no file for the family.
std::string HalfWidthIdentity(const QString& family);

// The answer in verdicts for the family's present files, else measured and recorded there
// (not recorded for a family without files).
bool IsHalfWidthFamily(const QString& family, HalfWidthVerdicts& verdicts);

// The verdicts file; an unreadable or missing one gives no answers.
HalfWidthVerdicts LoadHalfWidthVerdicts(const QString& path);
// Written whole or not at all; false when the folder or file cannot be written.
bool SaveHalfWidthVerdicts(const HalfWidthVerdicts& verdicts, const QString& path);
// "half-width-fonts" in the user's cache folder for the program; empty when there is none.
QString HalfWidthVerdictsPath();

} // namespace kpx
