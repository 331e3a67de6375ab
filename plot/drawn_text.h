// The text a drawing shows, from bytes that come from outside the drawing:
// the report's file name as the system gives it, the lines of a report.
#pragma once

#include <string>
#include <string_view>

// The bytes as UTF-8 that cairo draws and any XML document holds.  Valid
// UTF-8 is taken as it is; any other text is read byte by byte as code
// page 852, the character set the programs write their reports and name
// their files in (bend's report for the name "łuk" is c:, the byte 0x88,
// uk.txt).  A character without a picture of its own (the control codes
// below 32, DEL, the control codes U+0080 to U+009F, and U+FFFE and U+FFFF,
// which XML forbids) shows as '?', as on the programs' screen.  Text that
// is already so comes back unchanged.
std::string drawn_text(std::string_view bytes);
