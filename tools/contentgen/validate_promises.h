#pragma once

// What the pages promise of the pictures and clips they link. A page that
// names points of the body and links a map of the part they lie on promises
// that the map labels them; a page that says what a clip shows (the phrase
// the link closes, with the subject of a picture linked beside it) promises
// that the clip's steps name those techniques and parts of the body.

#include "body_points.h"
#include "content_sources.h"

#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// A picture as a map of points: the parts of the body whose points it maps
// (none: it is no map) and the words it labels, in any case.
struct PointMap {
    std::vector<BodyArea> areas;
    std::vector<std::string> labels;
};

using PointMaps = std::function<PointMap(const MediaItem& picture)>;

// What the generator's own drawing of `picture` maps and labels.
PointMap generated_point_map(const MediaItem& picture);

// For every page and every map of points it links: each point the page names
// anywhere that lies on a part of the body the map covers is labelled on it,
// and each list item under the link that begins with a point's name begins
// with one the table of points knows.
std::vector<Problem> validate_point_promises(
    const ContentSources& sources, const PointMaps& map_of = generated_point_map);

// Every point that a page names is labelled on some picture of the pack, so
// that a reader can find it; reported once a point, at the first line of the
// first page (in name order) that names it.
std::vector<Problem> validate_points_on_maps(
    const ContentSources& sources, const PointMaps& map_of = generated_point_map);

// The words of a clip's steps: its title, spoken sentences and caption lines.
using ClipSteps = std::function<std::string(const MediaItem& clip)>;

std::string generated_clip_steps(const MediaItem& clip);

// For every clip link of a page: each technique or part of the body that its
// phrase names (or the subject of a picture linked together with it) is named
// by the clip's steps.
std::vector<Problem> validate_clip_promises(
    const ContentSources& sources, const ClipSteps& steps_of = generated_clip_steps);

}
