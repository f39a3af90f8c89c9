/*
 * Checks the walks and searches over the companions in system_.valet_chain, which is ordered by a
 * position and a trailing flag. The tests fill the chain through join and mostly read it back as
 * serials. The state shared by all walks is valet_chain_depth: it has to return to its former
 * value however a walk ends, and it decides which walk may erase the entries of companions that
 * have gone.
 */
#include "battle/support/valet_chain_walks.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/unit_fixture.h"

namespace rothmel::battle {
namespace {

class ValetChainWalks : public test::unit_fixture {
protected:
    std::shared_ptr<unit::enemy_unit_t> join(std::uint32_t position, bool trailing = false)
    {
        auto valet = make_enemy(test::kGoblin, 1);
        system_.valet_chain[{position, trailing}] = valet;
        return valet;
    }

    std::vector<serial_t> walk_serials()
    {
        std::vector<serial_t> serials;
        chain_for_each(system_, [&](unit::unit_t& valet) { serials.push_back(valet.serial); });
        return serials;
    }
};

TEST_F(ValetChainWalks, EmptyChain)
{
    EXPECT_FALSE(walk_valet_chain(system_, [](unit::unit_t&) { return true; }));
    EXPECT_EQ(nullptr, chain_find_shared(system_, [](unit::unit_t& v) { return v.shared_unit(); }));
    EXPECT_EQ(0, system_.valet_chain_depth);
}

TEST_F(ValetChainWalks, ChainOrderPutsTrailingKeysLast)
{
    const auto trailing = join(1, true);
    const auto second = join(7);
    // Compared as a signed number this position would be -16 and come first. The trailing
    // companion comes last in spite of the lowest position, 1, since the flag outweighs the
    // position.
    const auto first = join(0xFFFFFFF0u);  // unsigned: after 7
    EXPECT_EQ((std::vector<serial_t>{second->serial, first->serial, trailing->serial}), walk_serials());
    std::vector<stratum::horizontal_t> positions;
    chain_collect_positions(system_, positions);
    EXPECT_EQ(3u, positions.size());
}

TEST_F(ValetChainWalks, OnlyTheOutermostWalkErasesGoneCompanions)
{
    const auto first = join(1);
    join(2);
    const auto third = join(3);
    // Empties the pointer but leaves the entry in the chain, so the size is still 3 until a walk
    // erases it.
    system_.valet_chain[{2, false}].reset();  // the companion of position 2 has gone

    std::vector<serial_t> inner;
    std::size_t size_inside = 0;
    chain_for_each(system_, [&](unit::unit_t& valet) {
        // Nests just once, from the first companion, so the inner walk passes the empty entry
        // before the outer one gets there.
        if (valet.serial != first->serial)
            return;
        inner = walk_serials();  // a nested walk sees the same living companions
        size_inside = system_.valet_chain.size();
    });
    EXPECT_EQ((std::vector<serial_t>{first->serial, third->serial}), inner);
    EXPECT_EQ(3u, size_inside);
    EXPECT_EQ(2u, system_.valet_chain.size());  // the outer walk removed it when it passed
    EXPECT_EQ(0, system_.valet_chain_depth);
}

TEST_F(ValetChainWalks, SearchesAndThrowingStepsRestoreTheCounter)
{
    const auto first = join(4);
    join(9);
    // A start other than 0 shows that the counter is put back to what it was, not merely cleared,
    // both after a search and after a throw.
    system_.valet_chain_depth = 2;  // as if inside two walks
    EXPECT_EQ(first, chain_find_shared(system_, [](unit::unit_t& v) { return v.shared_unit(); }));
    EXPECT_EQ(2, system_.valet_chain_depth);
    EXPECT_THROW(chain_for_each(system_, [](unit::unit_t&) { throw std::runtime_error("step"); }), std::runtime_error);
    EXPECT_EQ(2, system_.valet_chain_depth);
    system_.valet_chain_depth = 0;
}

TEST_F(ValetChainWalks, FindByCallbackTakesTheLowestPositionBelowTheSeed)
{
    join(30);
    const auto lowest = join(5);
    join(12);
    EXPECT_EQ(lowest, chain_find_by_callback(system_, 100, [](unit::unit_t&) { return 1; }));
    // The seed itself is excluded: 5 isn't below 5, so nothing is found.
    EXPECT_EQ(nullptr, chain_find_by_callback(system_, 5, [](unit::unit_t&) { return 1; }));
    int calls = 0;
    EXPECT_EQ(nullptr, chain_find_by_callback(system_, 100, [&](unit::unit_t&) { return ++calls, 0; }));
    // With three companions below the seed, the callback is asked once, and its 0 ends the search
    // without trying another.
    EXPECT_EQ(1, calls);
}

}  // namespace
}  // namespace rothmel::battle
