// SHA-256's published examples (FIPS 180-2), the last one longer than a
// read's block: the engines' hashes are held to them on every system.
#pragma once

#include <string>
#include <vector>

struct OtiskFips {
    std::string obsah, otisk;
};

inline std::vector<OtiskFips> otisky_fips() {
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}
