// Battle pop-ups: a damage or healing number drawn digit by digit from the "bt_number" sheet in
// one of five colour rows (large numbers slam in), and the MISS and LEVEL UP labels. The task
// spawns everything in its first update and ends; the particles then run on their own.
#pragma once
#include <array>
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

inline constexpr std::int32_t kPopupMiss = 10;
inline constexpr std::int32_t kPopupLevelUp = 11;
inline constexpr std::uint32_t kPopupMaxDigits = 10;

class CPopup final : public CEffect {
public:
    // A label: kPopupMiss or kPopupLevelUp.
    CPopup(const D3DXVECTOR3& position, std::int32_t kind);
    // A number in colour row kind (0 to 4; 5 to 9 show nothing), its sign dropped; large is the
    // critical look.
    CPopup(const D3DXVECTOR3& position, std::int32_t number, std::int32_t kind, bool large);
    bool Update(double dt) override;

    std::uint32_t DigitCount() const { return digitCount_; }
    // Least significant first; -1 beyond the count.
    const std::array<std::int32_t, kPopupMaxDigits>& Digits() const { return digits_; }

private:
    void SpawnDigits(float s);
    void SpawnLabel(float s, float u);

    D3DXVECTOR3 position_;
    std::int32_t kind_;
    std::array<std::int32_t, kPopupMaxDigits> digits_{};
    std::uint32_t digitCount_ = 0;
    std::uint32_t nextDigit_ = 0;
    bool large_ = false;
};

}  // namespace efEffect

// The pop-ups' easings.
// Up to 1 at 0.15, down to 0.5 at 0.3, a small bounce to 0.75 at 0.4, then 0.5 from 0.5 on.
float EasePopBounce(double t);
// t / 0.3 up to 1, then 1.
float EaseRamp30(double t);
// (t / 0.2) squared up to 1, then 1.
float EaseSquareIn20(double t);
