#pragma once
// A small board for tests, built with the real level builder from patterns:
// one string per line, one character per slot: a digit is an open slot
// holding a piece of that level, '.' an open empty slot, '#' a locked empty
// slot. The tray has `traySlots` slots.

#include "app/GameScenes.h"
#include "app/InputScript.h"
#include "app/LevelBuilder.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "core/GameManager.h"
#include "core/OrbiskLevelManager.h"
#include "cref/Crefs.h"
#include "economy/NumberMoneyGainHandler.h"
#include "input/DragHandler.h"
#include "numbers/Number.h"
#include "numbers/NumberColors.h"
#include "numbers/NumberManager.h"
#include "numbers/NumberTable.h"
#include "numbers/NumberTableSpawnList.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace orbisk::testing {

class BoardFixture {
public:
    /// `pulse` false keeps the global pulse still (it reads a speed of zero of its own; taps keep the
    /// level's tap speed), so no beat pays unless a test taps.
    /// `folder` makes the board save to (and restore from) a data folder.
    /// `layout` places the board as a level file's "layout" would.
    explicit BoardFixture(std::vector<std::string> lines, int traySlots = 3, bool showTutorial = true,
                          int levels = 10, bool pulse = false, DataFolder* folder = nullptr,
                          const BoardLayout& layout = {}) {
        engine.SetDataFolder(folder);
        palette.colors = {{0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1}, {0.4f, 0, 0, 1},
                          {0.5f, 0, 0, 1}, {0.6f, 0, 0, 1}, {0.7f, 0, 0, 1}, {0.8f, 0, 0, 1}};
        palette.disabled = {0.5f, 0.5f, 0.5f, 1};
        palette.dollarDefault = {0, 1, 0, 1};
        palette.multiplierDefault = {1, 1, 0, 1};
        for (int i = 0; i < 8; ++i) spawnLists.spawnLists.push_back({{i}}); // list i draws level i
        canAdd.SetDefaultValue(true);
        tutorial.SetDefaultValue(showTutorial);
        speed.SetDefaultValue(1);
        currentSpeed.SetDefaultValue(1);
        speedTable.speed = {1, 2, 3};
        rounds.SetDefaultValue(1);
        for (Tavel::Cref::CrefBase* c : std::initializer_list<Tavel::Cref::CrefBase*>{
                 &money, &moneyReal, &canAdd, &tutorial, &unlockLevel, &rounds, &speed, &currentSpeed,
                 &speedUpgrade})
            c->Init();

        LevelDescription d;
        d.name = "Test Board";
        d.layout = layout;
        d.levels = levels;
        d.numberColors = &palette;
        d.spawnLists = &spawnLists;
        d.crefs.money = &money;
        d.crefs.moneyReal = &moneyReal;
        d.crefs.canAdd = &canAdd;
        d.crefs.tutorial = &tutorial;
        d.crefs.unlockLevel = &unlockLevel;
        d.crefs.roundsToEarnMoney = &rounds;
        d.crefs.speed = &speed;
        d.crefs.currentSpeed = &currentSpeed;
        d.crefs.speedUpgrade = &speedUpgrade;
        d.speedList = &speedTable;
        prices.costs = {100, 200,  300,  400,  500,  600,  700,  800,
                        900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};
        prices.additive = 10;
        d.unlockCost = &prices;
        int id = 0;
        for (const std::string& pattern : lines) {
            LineDescription line;
            for (char c : pattern) line.slots.push_back({id++, PlacementPointType::normal, true, c != '#'});
            d.lines.push_back(line);
        }
        for (int i = 0; i < traySlots; ++i) d.tray.push_back({id++, PlacementPointType::table, false, true});

        GameManager::Cam = &AddBoardCamera(engine.GetScene());
        orbisk::SceneObject& root = engine.GetScene().Instantiate(MakeLevelTemplate(d));
        level = root.GetComponent<OrbiskLevelManager>();
        level->InitLevel();
        if (!pulse) NumberMoneyGainHandler::instance->currentSpeed = &stillSpeed;
        engine.Frame(kDt); // first-frame hooks
        for (std::size_t l = 0; l < lines.size(); ++l)
            for (std::size_t i = 0; i < lines[l].size(); ++i)
                if (lines[l][i] >= '0' && lines[l][i] <= '9') Put(Slot(l, i), lines[l][i] - '0');
        // New pieces put on their default colour on their first frame; in play
        // they have had it long before they reach a line, so refresh once more.
        Settle();
        LineManager::instance->RunBoardRefresh();
        Settle(0.5f);
    }

    static constexpr float kDt = 1.0f / 60.0f;

    Line& GetLine(std::size_t l) const { return *LineManager::instance->GetLines()[l].Get(); }
    PlacementPoint& Slot(std::size_t l, std::size_t i) const { return *GetLine(l).Slot(i); }
    NumberTable& Tray() const { return *level->numberTable; }
    PlacementPoint& TraySlot(std::size_t i) const { return *Tray().spawnPoints[i].Get(); }

    /// Makes a piece of `level` and places it in `slot` (with saving, as play does).
    Number& Put(PlacementPoint& slot, int pieceLevel) {
        Number* n = NumberManager::instance->SpawnNumber(slot.GetNumberParent(), pieceLevel, true);
        slot.Occupy(n, true);
        n->MoveToPlacementPoint();
        return *n;
    }
    /// Drags with the finger as a player would: press on slot `from`, hold, move so the
    /// carried piece is over slot `to` (or to `toPixel`), release.
    void Drag(int fromId, int toId, std::optional<Vec2> toPixel = {}) {
        Input& input = engine.GetInput();
        input.OnPointerDown(Point(fromId, false));
        Settle(0.2f);
        const Vec2 target = toPixel ? *toPixel : Point(toId, true);
        input.OnPointerMove(target);
        Settle(0.2f);
        input.OnPointerUp(target);
        Settle(0.6f);
    }
    Vec2 Point(int id, bool carrying) {
        ScriptTarget t;
        t.kind = ScriptTarget::Kind::Slot;
        t.slot = id;
        return *ScreenPointOf(engine, t, carrying);
    }
    int Id(std::size_t l, std::size_t i) const { return Slot(l, i).ID(); }
    int TrayId(std::size_t i) const { return TraySlot(i).ID(); }
    /// Tray levels as text: a digit per piece, '.' for an empty slot.
    std::string TrayPattern() const {
        std::string s;
        for (std::size_t i = 0; i < Tray().spawnPoints.size(); ++i)
            s += TraySlot(i).IsFull() ? static_cast<char>('0' + TraySlot(i).GetLevel()) : '.';
        return s;
    }

    /// Runs frames until tweens and timers of the moment have played out.
    void Settle(float seconds = 1.0f) {
        for (float t = 0; t < seconds; t += kDt) engine.Frame(kDt);
    }
    /// A line as text: digits for pieces, '.' for empty open slots, '#' for locked ones.
    std::string Pattern(std::size_t l) const {
        std::string s;
        for (std::size_t i = 0; i < GetLine(l).SlotCount(); ++i) {
            const PlacementPoint& p = Slot(l, i);
            s += p.IsFull() ? static_cast<char>('0' + p.GetLevel()) : (p.CanTakeNumber() ? '.' : '#');
        }
        return s;
    }
    /// Colour index of each piece on a line ('d' disabled, '-' empty, else the palette index).
    std::string Colours(std::size_t l) const {
        std::string s;
        for (std::size_t i = 0; i < GetLine(l).SlotCount(); ++i) {
            const Number* n = Slot(l, i).GetCurrentNumber();
            if (!n) {
                s += '-';
                continue;
            }
            const Color c = n->CurrentColor();
            if (c == palette.disabled) {
                s += 'd';
                continue;
            }
            for (std::size_t k = 0; k < palette.colors.size(); ++k)
                if (palette.colors[k] == c) s += static_cast<char>('0' + k);
        }
        return s;
    }

    Engine engine;
    NumberColors palette;
    NumberTableSpawnList spawnLists;
    UnlockCost prices;
    Tavel::Cref::CrefDOUBLE money;
    Tavel::Cref::CrefULONG moneyReal;
    Tavel::Cref::CrefBOOL canAdd, tutorial;
    Tavel::Cref::CrefINT unlockLevel, rounds;
    Tavel::Cref::CrefFLOAT speed, currentSpeed;
    /// The speed a still pulse reads: zero.
    Tavel::Cref::CrefFLOAT stillSpeed;
    Tavel::Cref::CrefINT speedUpgrade;
    NumberSpeed speedTable;
    OrbiskLevelManager* level = nullptr;
};

} // namespace orbisk::testing
