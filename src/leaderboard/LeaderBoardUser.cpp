/*
 * Writes one leaderboard row's texts and reads them back. Build decides between the player's fixed
 * name and a drawn one, UpdateValues rewrites the numbers during the slide, and GetShown reports
 * what the placer holds. Missing labels are skipped.
 */
#include "leaderboard/LeaderBoardUser.h"

#include "leaderboard/Data.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace Tavel::UI::Leaderboard {

void LeaderBoardUser::Build(std::int32_t _score, std::int32_t _id, bool User) {
    user_ = User;
    if (orbisk::TextLabel* id = ID.Get()) id->SetText("#" + std::to_string(_id));
    if (orbisk::TextLabel* score = Score.Get()) score->SetText(std::to_string(_score));
    orbisk::TextLabel* name = Name.Get();
    if (User) {
        for (const auto& image : backGrounds)
            if (orbisk::UiImage* i = image.Get()) i->color = orbisk::Color::White();
        if (name) name->SetText(kPlayerName);
        return;
    }
    // Drawn even when the name label is gone, so the random sequence does not depend on it. The
    // player's row returns earlier and draws nothing.
    const std::string_view drawn = Data::DrawName(GetEngine().GetRandom());
    if (name) name->SetText(drawn);
}

void LeaderBoardUser::UpdateValues(std::string_view _score, std::string_view _ID) {
    if (orbisk::TextLabel* score = Score.Get()) score->SetText(_score);
    if (orbisk::TextLabel* id = ID.Get()) id->SetText(_ID);
}

LeaderBoardUser::Shown LeaderBoardUser::GetShown() const {
    Shown shown;
    const orbisk::Transform* placer = Placer.Get();
    if (!placer) return shown;
    std::vector<orbisk::TextLabel*> labels;
    // Searches below the placer instead of using ID, Name and Score, because the slide can hand
    // this row another row's placer, with that row's labels inside.
    placer->Object().GetComponentsInChildren(labels, true);
    for (orbisk::TextLabel* label : labels) {
        const std::string& part = label->Owner().Name();
        if (part == "ID") shown.rank = label->Text();
        if (part == "Name") shown.name = label->Text();
        if (part == "Score") shown.score = label->Text();
    }
    return shown;
}

} // namespace Tavel::UI::Leaderboard
