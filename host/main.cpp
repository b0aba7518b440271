#include <cstdio>

int main() {
    std::puts("kelvo");
    return 0;
}
