/*
 * Checks that TObjectList owns what it holds: it frees objects when they are deleted, replaced or
 * cleared and when the list itself goes, and leaves refused objects alone. TTracked objects write
 * their numbers into a log on destruction, so each test compares both the remaining contents and
 * the order of frees. The fixture starts every test with a new list of objects 1, 2 and 3.
 */
#include "core/tables/object_list.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Writes its number into a shared log when freed, so tests see what was freed and in which order.
class TTracked {
public:
    // Keeps a reference to the log, which must therefore outlive the object.
    TTracked(int number, std::vector<int>& freed) : number_(number), freed_(freed) {}
    ~TTracked() { freed_.push_back(number_); }
    int Number() const { return number_; }

private:
    int number_;
    std::vector<int>& freed_;
};

// Pairs the list with the log its objects write to, and gives helpers to make objects and to read
// the contents as plain numbers.
class ObjectListTest : public ::testing::Test {
protected:
    // A list holding objects 1, 2 and 3.
    void SetUp() override
    {
        for (int number = 1; number <= 3; ++number)
            list.Add(Make(number));
    }

    // The new object belongs to the caller until the list accepts it.
    TTracked* Make(int number) { return new TTracked(number, freed); }

    // Shows an empty entry as 0, which is why the tracked objects are numbered from 1.
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (int32_t i = 0; i < list.Count(); ++i)
            numbers.push_back(list.GetItem(i) ? list.GetItem(i)->Number() : 0);
        return numbers;
    }

    // Must be declared before `list`. Members are destroyed in reverse order, and the list's
    // destructor still frees objects that write here.
    std::vector<int> freed;
    TObjectList<TTracked> list;
};

TEST_F(ObjectListTest, DestructionAndClearFreeFromLastToFirst)
{
    {
        // Lives outside the inner block, so it can be read after the local list has been
        // destroyed.
        std::vector<int> freedByDestructor;
        {
            TObjectList<TTracked> local;
            for (int number = 1; number <= 3; ++number)
                local.Add(new TTracked(number, freedByDestructor));
        }
        EXPECT_EQ(freedByDestructor, (std::vector<int>{3, 2, 1}));
    }

    list.Clear();
    EXPECT_EQ(freed, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.Count(), 0);
    // Returning index 0 shows that a cleared list can be filled again from the start.
    EXPECT_EQ(list.Add(Make(7)), 0);
}

TEST_F(ObjectListTest, DeleteFreesThatObjectAndMovesTheOthersDown)
{
    list.Delete(0);
    EXPECT_EQ(freed, (std::vector<int>{1}));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3}));

    // Object 3 has moved down to index 1, so this call frees 3 and not 2.
    list.Delete(1);
    EXPECT_EQ(freed, (std::vector<int>{1, 3}));
    EXPECT_EQ(Numbers(), (std::vector<int>{2}));
}

TEST_F(ObjectListTest, InsertGoesBeforeTheIndexAndAtCountAppends)
{
    // The contents go from 1 2 3 to 1 4 2 3; index 4 then equals the count and appends 5, and
    // index 0 puts 6 in front.
    list.Insert(1, Make(4));
    list.Insert(4, Make(5));
    list.Insert(0, Make(6));
    EXPECT_EQ(Numbers(), (std::vector<int>{6, 1, 4, 2, 3, 5}));
    EXPECT_EQ(list.IndexOf(list.GetItem(2)), 2);
    EXPECT_TRUE(freed.empty());
}

TEST_F(ObjectListTest, SetItemFreesTheReplacedObjectButNeverTheSameOne)
{
    TTracked* second = list.GetItem(1);
    // Freeing the old entry before storing the new one would leave the list holding a dead object
    // here.
    list.SetItem(1, second);
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(list.GetItem(1), second);

    list.SetItem(1, Make(4));
    EXPECT_EQ(freed, (std::vector<int>{2}));
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 3}));
}

TEST_F(ObjectListTest, IndexOfAnObjectNotHeldIsMinusOne)
{
    // Lives on the stack and is never added, so its own scope destroys it.
    TTracked outside(9, freed);
    EXPECT_EQ(list.IndexOf(&outside), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

// Holding an object twice would free it twice; the list refuses and stays as it was.
TEST_F(ObjectListTest, RefusesAnObjectItHoldsAtAnotherIndex)
{
    // Each action receives the list and an object already held at index 0.
    struct Case {
        const char* name;
        std::function<void(TObjectList<TTracked>&, TTracked*)> action;
    };
    // SetItem aims at index 2, because storing the object at its own index 0 is allowed.
    const Case cases[] = {
        {"Add", [](auto& l, TTracked* held) { l.Add(held); }},
        {"Insert", [](auto& l, TTracked* held) { l.Insert(0, held); }},
        {"SetItem", [](auto& l, TTracked* held) { l.SetItem(2, held); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTracked* first = list.GetItem(0);
        try {
            c.action(list, first);
            ADD_FAILURE() << "no error raised";
        } catch (const EListError& error) {
            // The message gives the index where the object is already held, not the one asked for.
            EXPECT_EQ(std::string(error.what()), "List already holds this object (index 0)");
        }
        EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(freed.empty());
    }
}

TEST_F(ObjectListTest, IndexOutsideTheListRaisesTheIndexError)
{
    struct Case {
        const char* name;
        std::function<void(TObjectList<TTracked>&)> action;
        const char* message;
    };
    // Insert accepts an index equal to the count, so its first bad index is 4, while the other
    // calls already fail at 3. Null is passed as the object, so a refusal leaves nothing to free.
    const Case cases[] = {
        {"GetItem -1", [](auto& l) { l.GetItem(-1); }, "List index out of bounds (-1)"},
        {"GetItem Count", [](auto& l) { l.GetItem(3); }, "List index out of bounds (3)"},
        {"SetItem Count", [](auto& l) { l.SetItem(3, nullptr); }, "List index out of bounds (3)"},
        {"Delete Count", [](auto& l) { l.Delete(3); }, "List index out of bounds (3)"},
        {"Delete -1", [](auto& l) { l.Delete(-1); }, "List index out of bounds (-1)"},
        {"Insert Count + 1", [](auto& l) { l.Insert(4, nullptr); }, "List index out of bounds (4)"},
        {"Insert -1", [](auto& l) { l.Insert(-1, nullptr); }, "List index out of bounds (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action(list);
            ADD_FAILURE() << "no error raised";
        } catch (const EListError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // A refused call must change neither the contents nor the log.
        EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(freed.empty());
    }
}

TEST_F(ObjectListTest, RefusedObjectStaysTheCallers)
{
    // Ownership passes only when the call succeeds, so after the error the caller must delete the
    // object itself.
    TTracked* outside = Make(8);
    EXPECT_THROW(list.Insert(5, outside), EListError);
    EXPECT_TRUE(freed.empty());
    delete outside;
    EXPECT_EQ(freed, (std::vector<int>{8}));
}

// A row that is still being filled holds an empty entry until its object is made.
TEST_F(ObjectListTest, EmptyEntriesAreHeldAndFilledLater)
{
    // The rule against holding an object twice does not apply to null; several empty entries may
    // stand side by side.
    list.Insert(1, nullptr);
    list.Insert(1, nullptr);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 0, 0, 2, 3}));

    list.SetItem(1, Make(4));
    // Index 2 is the second empty entry, so removing it frees nothing.
    list.Delete(2);
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 2, 3}));

    // Storing null empties the entry and frees the object that was there.
    list.SetItem(1, nullptr);
    EXPECT_EQ(freed, (std::vector<int>{4}));
}

} // namespace
