#pragma once
// A programmable key of the unit's front panel: a drawn key that carries a function number in each of
// two banks and names its function in its caption. What the key is (user, page or knob key), and so
// which function table it draws its names from, follows from its index on the panel alone.
#include <cstdint>
#include <string>
#include <vector>

#include "base/qzkey.h"
#include "base/signal.h"

namespace orvel {

enum class key_role { user, page, knob };

/// Keys 0 to 11 are user keys, 13 is the knob's push, 12, 14 and 15 are page keys.
key_role role_of(int index);

/// The unit's key-function tables: the names of the functions a front-panel key can carry, indexed by
/// the unit's function number. `kknob` serves the knob's push, `kpage` the page keys, `kuser` the user
/// keys. The front panel owns them and its keys read them; they are empty until the editor's start-up
/// fills them (a headless run leaves them so). The names are the unit's own, odd spellings and all, and
/// must not be tidied.
struct key_tables {
    std::vector<std::string> kknob;
    std::vector<std::string> kpage;
    std::vector<std::string> kuser;

    /// Fills the three tables. They are replaced, not appended to, so a second call changes nothing.
    void fill();
    /// The function table of a role.
    const std::vector<std::string>& table_of(key_role role) const;
};
/// The function a key of the panel carries when it leaves the factory.
std::int32_t factory_function(int index);

inline constexpr int ukey_count = 16;
/// Only the first eight keys switch banks.
inline constexpr int bank_keys = 8;
inline constexpr rgb panel_key_off{36, 79, 110};
inline constexpr rgb panel_key_lit{128, 255, 128};
inline constexpr rgb bank_b_off{0, 128, 128};

class orvelkey : public qzkey {
public:
    /// `tables` must outlive the key.
    orvelkey(int index, const key_tables& tables, int width = 100, int height = 45);
    orvelkey(const orvelkey&) = delete;
    orvelkey& operator=(const orvelkey&) = delete;

    int index() const { return index_; }
    key_role role() const { return role_of(index_); }
    /// The function table of the key's role.
    const std::vector<std::string>& table() const { return tables_.table_of(role()); }

    /// Function number in bank B.
    std::int32_t tag2 = 0;
    /// Bank B shown.
    bool bank = false;

    void settag(std::int32_t n);
    void settag2(std::int32_t n);
    void setbank(bool b);
    void setfactory();
    /// Caption := the name of the current function; a number outside the table names nothing.
    void tag2caption();
    /// The function the key carries now: `tag2` for a user key showing bank B, else `Tag`.
    std::int32_t current_function() const;

    // Events raised to the window, each with the function number where it has one.
    signal<> open2;
    signal<int> userdown;
    signal<int> pagedown;
    signal<int> knobdown;
    signal<int> userup;
    signal<int> knobup;
    signal<int> pageup;
    signal<> rightclick;

private:
    void key_open1();
    void key_mousedown1(bool context_click);
    void key_mouseup1();

    int index_;
    const key_tables& tables_;
    bool context_press_ = false;
};

} // namespace orvel
