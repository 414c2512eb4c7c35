// Upper and lower case of code page 437 with its national letters.
#pragma once

namespace talvo::cp437 {

// 'a' to 'z' and the accented letters of code page 437 to upper case; accented letters that
// have no upper-case form lose their accent, the ordinal indicators become A and O.
unsigned char upCase(unsigned char ch);
// 'A' to 'Z' and the eight national capitals of code page 437 to lower case.
unsigned char lowCase(unsigned char ch);

}  // namespace talvo::cp437
