#pragma once
// How the game shows its numbers (money, prices, earnings): rounded to the nearest whole number,
// a half going to the even neighbour, written in plain decimal digits. Never exponent form, so a
// balance of 1e9 shows all ten digits, and never "-0".

#include <string>

// "2" for 2.5, "4" for 3.5, "0" for -0.5, "1000000000" for 1e9.
std::string RoundedNumberText(double value);
