// Installs the program's font aliases (fonts/fonts.conf in the program
// folder) before Qt starts, unless the user chose a fontconfig file already.
#pragma once

namespace PlatformFonts {
void installFontAliases();
}
