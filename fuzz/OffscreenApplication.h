#pragma once

#include <memory>

class TApplication;

// The program's application object for a fuzz target: on Qt's offscreen
// platform, without screen scaling, made once for the life of the process.
std::unique_ptr<TApplication> MakeOffscreenApplication();
