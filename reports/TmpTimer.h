/*
 * A stopwatch that starts on construction and prints labelled elapsed milliseconds to stderr.
 */
#pragma once
#include <QElapsedTimer>
#include <cstdio>
/* mark() converts nanoseconds to milliseconds with one decimal, without a newline: 2,500,000 ns
   prints "  [label 2.5]". */
struct TmpT { QElapsedTimer t; TmpT(){t.start();} void mark(const char*s){ std::fprintf(stderr,"  [%s %.1f]", s, t.nsecsElapsed()/1e6); } };
