#pragma once

// Makes UTF-8 the encoding of local 8-bit texts (command line, file names in
// byte form); true when the codec was found.
bool vn_initDefaultEncoding();
