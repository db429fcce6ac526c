// What the players who save for slots buy: slots-first and never-merge buy a piece only to fill a bought
// slot or when it is cheap next to the slot or speed rank they save for, and never-merge never merges. The
// runs in test_sim_runs.cpp play them on the game itself.

#include "Policy.h"
#include "SimBoardFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orbisk::sim;
using orbisk::sim::test::BoardText;
using orbisk::sim::test::MakeBoard;

// The first thing a player does on a screen: "slot", "speed", "add", "drag", "tap" or "wait".
std::string FirstMove(const std::string& policy, const BoardView& view) {
    std::unique_ptr<Policy> player = MakePolicy(policy);
    orbisk::Random random(1);
    const Decision d = player->Decide(view, 0, random);
    if (!d.gesture) return "wait";
    switch (d.gesture->kind) {
    case Gesture::Kind::Buy:
        return "slot";
    case Gesture::Kind::Card:
        return d.gesture->card;
    case Gesture::Kind::Drag:
        return "drag";
    case Gesture::Kind::Tap:
        return "tap";
    case Gesture::Kind::Button:
        return "button";
    }
    return "?";
}

struct BuyCase {
    const char* name;
    BoardText board;
    // Prices of the lock on the line's last slot (0: no lock), the next speed rank (0: maxed) and a piece.
    std::uint64_t lock, speed, piece;
    double money;
    const char* slotsFirst;
    const char* neverMerge;
};

TEST(SimSavingPlayers, WhatTheyBuyTable) {
    // Lines of five whose pieces stand in the order that pays most, so no drag is worth making; the lock,
    // when there is one, is on slot 4.
    const BuyCase cases[] = {
        {"a piece at a fifth of the slot is not bought: it saves",
         {{"4321#"}, "5..."},
         100,
         1000,
         20,
         50,
         "tap",
         "tap"},
        {"a piece at a tenth of the slot is", {{"4321#"}, "5..."}, 100, 1000, 10, 50, "add", "add"},
        {"a tenth of the speed rank, the cheaper of the two",
         {{"4321#"}, "5..."},
         1000,
         100,
         10,
         50,
         "add",
         "add"},
        {"the money covers the slot", {{"4321#"}, "5..."}, 100, 1000, 20, 150, "slot", "slot"},
        {"a bought slot is empty and the tray holds nothing",
         {{"432.#"}, "...."},
         100,
         1000,
         50,
         60,
         "add",
         "add"},
        {"nothing left to save for: pieces, as greedy buys them",
         {{"54321"}, "6..."},
         0,
         0,
         50,
         60,
         "add",
         "add"},
        {"a pair on the tray: only slots-first merges it",
         {{"4321#"}, "55.."},
         100,
         1000,
         20,
         50,
         "drag",
         "tap"},
    };
    for (const BuyCase& c : cases) {
        BoardView view = MakeBoard(c.board);
        view.money = c.money;
        if (c.lock > 0) view.locks.push_back({4, c.lock, true});
        view.cards = {{"speed", 1, c.speed, c.speed == 0}, {"add", 1, c.piece, false}};
        EXPECT_EQ(FirstMove("slots-first", view), c.slotsFirst) << c.name;
        EXPECT_EQ(FirstMove("never-merge", view), c.neverMerge) << c.name;
    }
}

TEST(SimSavingPlayers, AGivenTappingRateTapsThroughABounce) {
    BoardView view = MakeBoard({{"4321#"}, "5..."});
    view.locks.push_back({4, 100, true});
    view.cards = {{"speed", 1, 1000, false}, {"add", 1, 20, false}};
    view.bouncing = true;
    orbisk::Random random(1);
    // Its own way, it waits for the bounce to end; at three a second it taps on, a third of a second apart.
    const Decision own = MakePolicy("slots-first")->Decide(view, 0, random);
    EXPECT_FALSE(own.gesture);
    std::unique_ptr<Policy> three = MakePolicy("slots-first", 3);
    const Decision first = three->Decide(view, 0, random);
    ASSERT_TRUE(first.gesture);
    EXPECT_EQ(first.gesture->kind, Gesture::Kind::Tap);
    EXPECT_NEAR(first.wait, 1.0 / 3, 1e-9);
    EXPECT_FALSE(MakePolicy("slots-first", 0)->Decide(view, 0, random).gesture) << "0: no taps";
}

} // namespace
