#include "screens/frontscreens.h"

std::unique_ptr<TTitleScreen> TitleScreen;
std::unique_ptr<QMLoadingScreen> LoadingScreen;
std::unique_ptr<TPlayScreen> PlayScreen;
