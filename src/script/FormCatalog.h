#pragma once

#include "form/ZeltorForm.h"
#include "game/FormVariables.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

// The window's form variables and controls by name, for the commands that name them (set, fire)
// and for the dump, which lists them in this order.
namespace zeltor::script {

using Int16Variable = std::int16_t FormVariables::*;
using FlagVariable = bool FormVariables::*;
using Int16Slots = EnemySlots<std::int16_t> FormVariables::*;
using FlagSlots = EnemySlots<bool> FormVariables::*;

struct NamedVariable {
    std::string_view name;
    std::variant<Int16Variable, FlagVariable, Int16Slots, FlagSlots> member;
};

// In declaration order.
inline const std::array<NamedVariable, 11> kFormVariables{{
    {"Hiscore", &FormVariables::Hiscore},
    {"Score", &FormVariables::Score},
    {"Shipleft", &FormVariables::Shipleft},
    {"ShipDX", &FormVariables::ShipDX},
    {"ShipDY", &FormVariables::ShipDY},
    {"EnemyDX", &FormVariables::EnemyDX},
    {"EnemyDY", &FormVariables::EnemyDY},
    {"BeemFlag", &FormVariables::BeemFlag},
    {"EnemyFlag", &FormVariables::EnemyFlag},
    {"GameoverFlag", &FormVariables::GameoverFlag},
    {"CrushFlag", &FormVariables::CrushFlag},
}};

struct NamedImage {
    std::string_view name;
    Image ZeltorForm::*image;
};

// The single images; the enemies are the control array `imgEnemy`.
inline const std::array<NamedImage, 4> kImages{{
    {"imgShip", &ZeltorForm::imgShip},
    {"imgBeem", &ZeltorForm::imgBeem},
    {"imgShipBom", &ZeltorForm::imgShipBom},
    {"imgEnemyBom", &ZeltorForm::imgEnemyBom},
}};
inline constexpr std::string_view kEnemyImages = "imgEnemy";
inline constexpr std::string_view kGameoverLabel = "lblGameover";

struct NamedTextBox {
    std::string_view name;
    TextBox ZeltorForm::*box;
};

inline const std::array<NamedTextBox, 3> kTextBoxes{{
    {"txtHiscore", &ZeltorForm::txtHiscore},
    {"txtScore", &ZeltorForm::txtScore},
    {"txtShipleft", &ZeltorForm::txtShipleft},
}};

struct NamedTimer {
    std::string_view name;
    Timer ZeltorForm::*timer;
    void (ZeltorForm::*onTimer)();
};

// In the order their events run when due at the same instant.
inline const std::array<NamedTimer, 4> kTimers{{
    {"tmrMoveShipAndBeem", &ZeltorForm::tmrMoveShipAndBeem, &ZeltorForm::tmrMoveShipAndBeem_Timer},
    {"tmrMoveEnemy", &ZeltorForm::tmrMoveEnemy, &ZeltorForm::tmrMoveEnemy_Timer},
    {"tmrWipeEnemyBom", &ZeltorForm::tmrWipeEnemyBom, &ZeltorForm::tmrWipeEnemyBom_Timer},
    {"tmrCrushAndGameover", &ZeltorForm::tmrCrushAndGameover,
     &ZeltorForm::tmrCrushAndGameover_Timer},
}};

// The index in kTimers of the window's timer `timer`, as `fire` takes it.
inline std::size_t timerIndex(Timer ZeltorForm::*timer) {
    for (std::size_t i = 0; i < kTimers.size(); ++i)
        if (kTimers[i].timer == timer) return i;
    return kTimers.size();
}

// The entry of `table` called `name`, or null.
template <typename Entry, std::size_t N>
const Entry* findNamed(const std::array<Entry, N>& table, std::string_view name) {
    for (const Entry& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace zeltor::script
