#pragma once
// COXMaskedEdit: a single-line edit that accepts input only through a fixed mask, such as
// "&&:&&:&&:&&:&&:&&" for a Bluetooth device address. It holds the mask model (one
// CMaskData per mask character) and the editing behaviour; the window itself is a
// MaskedEditHost. Until a host is attached the control is a model only: Refresh and
// PlaceCaret do nothing.
//
// Positions are 0-based indices into the position list, equal to character indices in
// the window text, which is always the display text: all position values in order.

#include <string>
#include <string_view>
#include <vector>

#include "controls/locale_separators.h"
#include "controls/mask_data.h"
#include "controls/masked_edit_host.h"

namespace quarn {

class COXMaskedEdit {
public:
    // Reads the separators from the user's locale.
    COXMaskedEdit();
    explicit COXMaskedEdit(const LocaleSeparators& separators);
    virtual ~COXMaskedEdit() = default;

    COXMaskedEdit(const COXMaskedEdit&) = delete;
    COXMaskedEdit& operator=(const COXMaskedEdit&) = delete;

    // The window. Attaching shows the mask (Refresh(0)) when one is defined.
    void Attach(MaskedEditHost& host);
    void Detach();
    bool HasWindow() const { return host_ != nullptr; }

    // ---- mask model ----
    void DefineMask(std::string_view mask);
    bool HasMask() const { return !positions_.empty(); }
    // Refuses NUL, "\n", "\r" and 0x7F; refreshes in every case.
    void SetPlaceholderChar(char c);
    char GetPlaceholderChar() const { return placeholder_; }

    int GetPositionCount() const { return static_cast<int>(positions_.size()); }
    const std::vector<CMaskData>& GetPositions() const { return positions_; }
    const LocaleSeparators& GetSeparators() const { return separators_; }

    std::string GetEnteredText() const;
    std::string GetDisplayText() const;
    // Rebuilds the input positions from the first startIndex entered characters followed
    // by text (without placeholder characters unless raw). True when no character used
    // was refused.
    bool FillFromText(std::string_view text, int startIndex, bool raw);
    int FirstOpenPosition(int from) const;
    bool IsBlank() const;
    int NextInputPosition(int from) const;
    int PreviousInputPosition(int from) const;
    bool IsInputPositionAt(int index) const;
    // Removes the input characters of [start, end); returns how many input positions the
    // range held.
    int RemoveRange(int start, int end);
    // Inserts c before the first input position at or after pos; returns that position,
    // or -1 when c (or a character it pushes along) is refused.
    int InsertAt(int pos, char c);
    // Stores c at pos and shows it; returns pos, or -1 when c is refused. A pos that is
    // not an input position is returned unchanged and nothing is stored.
    int ReplaceAt(int pos, char c);
    void Refresh(int caretFrom);
    void PlaceCaret(int from);
    bool GetInsertMode() const { return insertMode_; }
    void SetInsertMode(bool insertMode) { insertMode_ = insertMode; }

    // ---- behaviour: the host passes its events here ----
    void OnChar(unsigned char c);
    void OnKeyDown(EditKey key);
    void OnCopy();
    void OnCut();
    void OnClear();
    void OnPaste();
    // Text set from outside (dialog data exchange, setText). Returns false when the edit
    // control is to set the text itself, as it does without a mask or while the control
    // is setting its own text.
    bool OnSetText(std::string_view text);
    // After the edit control's own focus handling.
    void OnSetFocus();
    void OnKillFocus();
    // Returns true when the click was handled here; otherwise the host handles it.
    bool OnLButtonDown();

    virtual void OnInvalidInput();
    virtual bool IsContentValid() const { return true; }

private:
    // The model changes without refreshing the window; the public operations and the
    // handlers refresh once when they are done.
    bool StoreEntered(std::string_view s);
    std::string EnteredPrefix(int startIndex) const;
    int RemoveInputs(int start, int end);
    int InsertInput(int pos, char c);
    int StoreAt(int pos, char c);

    std::string WithoutPlaceholders(std::string_view text) const;
    std::string InputValues(int from, int to) const;
    int NearestInputBefore(int pos) const;
    int NearestInputFrom(int pos) const;
    std::string RemoveLiteralRuns(std::string_view text) const;
    std::string StripLiteralsFrom(int start, std::string_view text) const;
    int LiteralRunEnd(int start) const;

    EditSelection CurrentSelection() const;
    void SetCaret(int pos);
    void SetWindowTextAndNotify(const std::string& text);
    void NotifyTextChanged();

    void Backspace(EditSelection selection);
    void DeleteForward(EditSelection selection);
    void TypeCharacter(EditSelection selection, char c);
    void ReplaceSelectionPlain(const std::string& text);

    std::vector<CMaskData> positions_;
    char placeholder_ = ' ';
    bool insertMode_ = true;
    LocaleSeparators separators_;
    int internalUpdate_ = 0;
    bool changeNotify_ = true;
    MaskedEditHost* host_ = nullptr;
};

}  // namespace quarn
