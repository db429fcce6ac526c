#pragma once
// The leaderboard's window onto its list: rows that scroll out of the
// window fade away over its edges instead of drawing over the rest of the
// screen. A row's place in the window comes from the scroll panel's offset
// and the row's own, so nothing is measured on the canvas.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

namespace orbisk {
class Transform;
}

namespace Tavel::UI::Leaderboard {

/// Fades the rows of a scroll panel by their distance from the window's middle.
class LeaderboardRowFader : public orbisk::Component {
public:
    orbisk::TransformRef scrollPanel;
    /// Half the window's height, in canvas units: a row centred further away is hidden.
    float halfWindow = 600;
    /// Depth over which a row fades in at either edge.
    float fadeDepth = 90;

    void OnLateUpdate() override;
};

} // namespace Tavel::UI::Leaderboard
