#pragma once
// The pallet dialog "Add to Pallet": asks for the name and format of a new pallet entry and has the
// main window lay the entry out on the pallet page (`palletclose`).
#include <array>
#include <cstdint>
#include <vector>

#include "base/controls.h"
#include "base/signal.h"

namespace orvel {

class main_window;

/// One format of the pallet's own numbering: the pop-up item, the text of the "Format" cell and the
/// names of the entry's channels, one row each.
struct pallet_format {
    const char* item;
    const char* format_text;
    std::vector<const char*> channels;
};

/// The pallet formats by number, 0 ("Empty") to 13 ("9.1.2").
const std::vector<pallet_format>& pallet_formats();

class pallet_w {
public:
    explicit pallet_w(main_window& owner);
    pallet_w(const pallet_w&) = delete;
    pallet_w& operator=(const pallet_w&) = delete;

    static constexpr int width = 250;
    static constexpr int height = 205;
    /// The format selected when the dialog is created.
    static constexpr int default_format = 2;

    window_state window;
    /// Top-left corner of the window in screen coordinates.
    int left = 0;
    int top = 0;
    /// Raised when `left` and `top` change, for the view.
    signal<> placed;

    group_box GroupBox1{"GroupBox1", "Input Name 7 Char"};
    text_field palletname{"palletname"};
    group_box GroupBox2{"GroupBox2", "Format"};
    popup_menu palletfmt{"palletfmt"};
    button kcancel{"kcancel", "Cancel"};
    button kok{"kok", "Assign"};

    /// Opens the dialog for a new entry starting at a row of the pallet page: places it at the mouse,
    /// empties the name and shows it. Also stores the row as the main window's `poprow`.
    void open_for(int row);
    void kok_Action();
    void kcancel_Action();
    /// Closes the dialog (also the window's close button): hides it and returns it to the state it was
    /// created in, as a dialog that is destroyed on closing and created anew on its next use would be.
    void close();

private:
    main_window& owner_;
};

} // namespace orvel
