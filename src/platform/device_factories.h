#pragma once
// The real devices, each made in a file of its own (media_factory.cpp, movie_factory.cpp, desktop_factory.cpp,
// browser_factory.cpp) so that each can grow its implementation without touching the others.
#include "desktop.h"
#include "media_player.h"
#include "movie_control.h"
#include "web_browser.h"
#include <memory>

class QWidget;

namespace station {

std::unique_ptr<MediaPlayer> createRealMediaPlayer(QWidget* parent);
std::unique_ptr<MovieControl> createRealMovie(QWidget* parent);
std::unique_ptr<WebBrowser> createRealBrowser(QWidget* parent);
std::unique_ptr<Desktop> createRealDesktop();

} // namespace station
