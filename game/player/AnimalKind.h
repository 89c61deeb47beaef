#pragma once
// The animal kinds; a kind indexes the catalogue's animal templates.
namespace Quillo {

enum class Animal {
    elephant = 0,
    cow = 1,
    dog = 2,
    cat = 3,
    gorilla = 4,
    rabbit = 5,
    flora = 6,
    shell = 7,
    dragoon = 8,
    wolfy = 9,
    drago = 10,
};

inline constexpr int kAnimalKindCount = 11;

}  // namespace Quillo
