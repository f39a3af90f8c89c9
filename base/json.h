// The one way the program includes picojson: with 64-bit integers, so that every unit
// sees the same value layout. Include this header, never <picojson.h> directly.
#pragma once
#ifndef PICOJSON_USE_INT64
#define PICOJSON_USE_INT64
#endif
#include <picojson.h>
