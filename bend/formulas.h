// The formulas of the stepping along the bend (bend/stepping.h) as they are
// shown to a student: for every quantity its symbol, its unit, the formula
// in TeX and the quantities it is formed from.  The worked solution of a
// report (solution/) walks this table beside the values the stepping gives;
// a change of a formula in bend/stepping.h changes its row here.
#pragma once

#include <array>
#include <string_view>

enum class BendQuantity : int {
    // The data as the report stores it; the step counts it leaves out.
    rm,
    l,
    sk,
    a,
    b,
    c,
    // The bend as a whole and its zones.
    fm,
    sm,
    dfi1,
    dfi2,
    dfi3,
    eps,
    // One part: the zone rule, its sub-steps and its end point.
    zone_rule,
    dth,
    thi,
    q,
    Ri,
    Si,
    Xsum,
    Ysum,
    XS,
    YS,
    count
};

inline constexpr int BEND_QUANTITIES = static_cast<int>(BendQuantity::count);
inline constexpr int BEND_INPUTS_MAX = 4;

struct BendFormula {
    BendQuantity q;
    std::string_view symbol;  // as text, UTF-8
    std::string_view unit;    // "" for a plain number
    std::string_view tex;     // the formula, "" for a value of the data
    int inputs;               // how many of `from` it is formed from
    std::array<BendQuantity, BEND_INPUTS_MAX> from;
};

// clang-format off
namespace bend_formula_rows {
using enum BendQuantity;
inline constexpr BendFormula BEND_FORMULAS[BEND_QUANTITIES] = {
    {rm, "rm", "m", "", 0, {}},
    {l, "l", "m", "", 0, {}},
    {sk, "sk", "", "", 0, {}},
    {a, "a", "", "", 0, {}},
    {b, "b", "", "", 0, {}},
    {c, "c", "", "", 0, {}},
    {fm, "fm", "°", R"(f_m = \frac{180\, l}{2 \pi^2 r_m},\ 2\pi^2 = 19.7391754562)", 2, {l, rm}},
    {sm, "sm", "m", R"(s_m = \frac{l}{4})", 1, {l}},
    {dfi1, "Δfi1", "°", R"(\Delta f_{i1} = \frac{0.7\, f_m}{a})", 2, {fm, a}},
    {dfi2, "Δfi2", "°", R"(\Delta f_{i2} = \frac{0.25\, f_m}{b})", 2, {fm, b}},
    {dfi3, "Δfi3", "°", R"(\Delta f_{i3} = \frac{0.04995\, f_m}{c})", 2, {fm, c}},
    {eps, "eps", "°", R"(\varepsilon = 5 \cdot 10^{-5} f_m - 10^{-9})", 1, {fm}},
    {zone_rule, "Δfi", "°", R"(\Delta f_i = \Delta f_{i2} \text{ gdy } f_i + \Delta f_{i1} \ge 0.7 f_m,\ \Delta f_{i3} \text{ gdy } f_i + \Delta f_{i2} \ge 0.95 f_m,\ f_m - f_i \text{ gdy } f_i + \Delta f_{i3} \ge 0.99995 f_m)", 0, {}},
    {dth, "Δθ", "rad", R"(\Delta\theta = \frac{\Delta f_i}{100} \cdot \frac{\pi}{180})", 0, {}},
    {thi, "θi", "rad", R"(\theta_i = i\, \Delta\theta + \theta_0,\ i = 1 \ldots 100)", 0, {}},
    {q, "q", "", R"(q_i = \frac{2 \pi r_m}{l}\, \theta_i)", 0, {}},
    {Ri, "R", "m", R"(R_i = \frac{r_m}{\sqrt{1 - q_i^2}})", 0, {}},
    {Si, "S", "m", R"(S_i = \frac{l}{2\pi} \arctan \frac{q_i}{\sqrt{1 - q_i^2}})", 0, {}},
    {Xsum, "X", "m", R"(X = R_{100} \cos\theta_{100} + X_{c0} + \sum_{i=1}^{100} (R_{i-1} - R_i) \cos\theta_i)", 0, {}},
    {Ysum, "Y", "m", R"(Y = R_{100} \sin\theta_{100} + Y_{c0} + \sum_{i=1}^{100} (R_{i-1} - R_i) \sin\theta_i)", 0, {}},
    {XS, "XS", "cm", R"(X_S = \frac{X}{s_k} \cdot 100)", 0, {}},
    {YS, "YS", "cm", R"(Y_S = \frac{Y}{s_k} \cdot 100)", 0, {}},
};
}  // namespace bend_formula_rows
// clang-format on
using bend_formula_rows::BEND_FORMULAS;

inline constexpr const BendFormula& bend_formula(BendQuantity q) {
    return BEND_FORMULAS[static_cast<int>(q)];
}

// Every row stands at the place of its quantity.
consteval bool bend_formulas_in_order() {
    for (int k = 0; k < BEND_QUANTITIES; ++k)
        if (static_cast<int>(BEND_FORMULAS[k].q) != k) return false;
    return true;
}
static_assert(bend_formulas_in_order());
