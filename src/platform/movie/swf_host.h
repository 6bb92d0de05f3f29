#pragma once
// The host movie the movie player wraps every ActionScript 2 movie in. It has the stage, frame rate and background
// of the movie it hosts, loads that movie into level 1 and offers the page these ExternalInterface calls:
//   stFrames()       "current,total,ends" of level 1 (current counted from 1; ends: times its last frame was reached,
//                    or its counter went back to the start with the last frame unseen, counted at every frame)
//   stGet(path)      the value of a variable path ("_level1.text1")
//   stSet(path, v)   sets a variable path
//   stCtl(what)      "play" or "stop" on level 1
#include "swf_header.h"
#include "swf_writer.h"
#include <QByteArray>
#include <QString>

namespace station {

// A host for a movie that does not loop stops it on its last frame itself, at the frame it gets there; setting the
// host's variable stOnce to 1 or 0 (stSet) changes that later.
QByteArray buildHostMovie(const SwfInfo& target, const QString& targetUrl, bool loop = true);
// The largest host stage side in pixels: what a rectangle field holds in twips.
inline constexpr int kMaxStagePixels = int(swf::kMaxFieldTwips / 20);

// A variable path as the hosted movie sees it ("text1", "_level0.text1", "/:text1") turned into the same path
// inside the host, where the hosted movie lives one level up. "_levelN" with a level that is not a number counts as
// level 0, as the original player read it.
QString hostVariablePath(const QString& name);

} // namespace station
