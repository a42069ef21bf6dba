#pragma once
// The front-end screens that live for the whole run, made by the program
// entry before start-up and dropped at its end.
#include <memory>

#include "screens/playscreen.h"
#include "screens/qmloadingscreen.h"
#include "screens/titlescreen.h"

extern std::unique_ptr<TTitleScreen> TitleScreen;
extern std::unique_ptr<QMLoadingScreen> LoadingScreen;
extern std::unique_ptr<TPlayScreen> PlayScreen;
