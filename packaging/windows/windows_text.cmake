# A text file with CR LF line ends, as Windows' own tools show it: cmake -DIN=... -DOUT=... -P
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
