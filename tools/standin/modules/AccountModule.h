#pragma once

#include <QtGlobal>

// The demo account of the stand-in's sign-in routes (modules/AccountModule.cpp): always
// there, signs in with this e-mail address and password.
namespace standin::AccountDemo {

inline constexpr qint64 kUid = 1001;
inline constexpr char kEmail[] = "demo@qovstudio.example";
inline constexpr char kPassword[] = "qov-demo-2024";

} // namespace standin::AccountDemo
