#pragma once
// The leaderboard's shared tables: the competitors' scores by rank (built by
// the controller) and the nickname table the rows draw their names from.
// The nicknames are data (assets/data/nicknames.json): each of the 35
// locale keys holds made-up handles in that locale's style, and the table
// must have exactly those keys, in that order, with those counts.

#include "platform/data/JsonField.h"
#include "platform/data/LoadError.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbisk {
class Random;
}

namespace Tavel::UI::Leaderboard {

/// The leaderboard's tables (shared by every row and the controller).
class Data {
public:
    /// One key of the nickname table and how many handles it holds.
    struct NickKey {
        std::string_view key;
        std::size_t count;
    };
    /// Handles of the keys with an underscore, of "trTR", and of every other key.
    static constexpr std::size_t kLongList = 101;
    static constexpr std::size_t kTurkishList = 43;
    static constexpr std::size_t kShortList = 29;
    /// Entries of `animals`.
    static constexpr std::size_t kAnimals = 29;
    /// The nickname table's keys in their order, with their counts.
    static constexpr std::array<NickKey, 35> kNickKeys = {{
        {"FrCA", kShortList},   {"FilPH", kShortList}, {"FiFI", kShortList}, {"EsES", kShortList},
        {"EnUS", kShortList},   {"EnGB", kShortList},  {"DkDK", kShortList}, {"DeDE", kShortList},
        {"DeCH", kShortList},   {"daDK", kShortList},  {"csCZ", kShortList}, {"asAZ", kShortList},
        {"trTR", kTurkishList}, {"svSE", kShortList},  {"noRO", kShortList}, {"ptPT", kShortList},
        {"ptBR", kShortList},   {"plPL", kShortList},  {"noNO", kShortList}, {"nlNL", kShortList},
        {"ltLT", kShortList},   {"ltIT", kShortList},  {"huHU", kShortList}, {"hrHR", kShortList},
        {"frFR", kShortList},   {"de_DE", kLongList},  {"en_AU", kLongList}, {"en_CA", kLongList},
        {"en_GB", kLongList},   {"en_US", kLongList},  {"es_CO", kLongList}, {"ja_JP", kLongList},
        {"pt_BR", kLongList},   {"ru_RU", kLongList},  {"sv_SE", kLongList},
    }};

    /// The competitors' scores by rank index, best first (empty before the first build).
    static inline std::vector<std::int32_t> scores;
    /// The nickname table: keys in their order, each with its handles.
    static inline std::vector<std::pair<std::string, std::vector<std::string>>> allNicks;
    /// Animal names, kept with the table (nothing draws from them).
    static inline std::vector<std::string> animals;

    /// Fills the nickname table and the animals from their data, checking every key and count;
    /// on an error the tables are left as they were.
    static orbisk::LoadResult<void> ReadNicknames(const orbisk::JsonField& root);
    /// A row's name: a key drawn uniformly, then one of its handles drawn uniformly. Empty without a table.
    static std::string_view DrawName(orbisk::Random& random);
};

} // namespace Tavel::UI::Leaderboard
