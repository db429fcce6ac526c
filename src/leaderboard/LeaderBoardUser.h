#pragma once
// One row of the leaderboard: rank, name and score on a background, all
// inside a placer that the slide animation can lift out of the list and
// put back into another row.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {
class TextLabel;
class Transform;
class UiImage;
} // namespace orbisk

namespace Tavel::UI::Leaderboard {

/// A leaderboard row.
class LeaderBoardUser : public orbisk::Component {
public:
    /// What the player's row shows as its name.
    static constexpr std::string_view kPlayerName = "YOU";

    /// The rank ("#12").
    orbisk::Ref<orbisk::TextLabel> ID;
    orbisk::Ref<orbisk::TextLabel> Score;
    orbisk::Ref<orbisk::TextLabel> Name;
    /// The row's visible content.
    orbisk::TransformRef Placer;
    std::vector<orbisk::Ref<orbisk::UiImage>> backGrounds;

    /// Fills the row: rank `_id`, score `_score`, and either the player's look and name or a drawn name.
    void Build(std::int32_t _score, std::int32_t _id, bool User);
    /// Rewrites the score and the rank texts.
    void UpdateValues(std::string_view _score, std::string_view _ID);

    /// True for a row built as the player's.
    bool IsUser() const { return user_; }
    /// What the row's placer shows now: rank, name and score texts (empty when a label is gone).
    struct Shown {
        std::string rank, name, score;
    };
    Shown GetShown() const;

private:
    bool user_ = false;
};

} // namespace Tavel::UI::Leaderboard
