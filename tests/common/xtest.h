// Registration of test classes that look at what a real window system shows
// (screenshots under X11).  Put after the class definition, at the start of
// a line:
//   ZORVIK_XTEST(tst_Screens)
// CMake runs each such class under a virtual X server of its own with the
// xcb platform; ZORVIK_TEST classes run offscreen.
#pragma once

#include "testregistry.h"

#define ZORVIK_XTEST(Class) ZORVIK_TEST(Class)
