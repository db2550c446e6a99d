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
/// The function table of a role (filled at start-up; empty before).
const std::vector<std::string>& table_of(key_role role);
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
    orvelkey(int index, int width = 100, int height = 45);
    orvelkey(const orvelkey&) = delete;
    orvelkey& operator=(const orvelkey&) = delete;

    int index() const { return index_; }
    key_role role() const { return role_of(index_); }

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
    bool context_press_ = false;
};

} // namespace orvel
