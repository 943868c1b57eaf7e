// The test station's one source, built into the dialog tests as well (the folder's program
// takes the files of this folder only).
#include "tests/upload/station_server.cpp"
