#include <cstdio>

int main() {
    std::puts("tumbleward");
    return 0;
}
