// What win32_text_fit.exe and the library it hooks into the program under test
// share: the request and the answer, in named shared memory.
#pragma once

#include <windows.h>

inline constexpr const wchar_t* kTextFitMemory = L"Local\\ToravellTextFit";

struct TextFitRequest {
    volatile LONG state;  // 0: asked; 1: being measured; 2: answered
    long long window;     // the form whose children are measured
    int designSize;       // the design's font height, in pixels at 96 dots per inch
    int kindCount;
    struct {
        int id;
        char kind[16];  // "button" or "checkbox": owner-drawn controls look alike from outside
    } kinds[32];
    char report[32768];
};
