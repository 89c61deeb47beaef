#pragma once
// Receiver of typed text for the focused text field. While one is set, the platform turns on the
// system's text input (on-screen keyboard on phones) and forwards what the user types.
#include <string_view>

namespace engine {

enum class TextEditKey { Backspace, Delete, Left, Right, Home, End, Submit, Cancel };

class TextInputSink {
public:
    virtual ~TextInputSink() = default;
    // UTF-8 text, one or more characters (composed input arrives already composed).
    virtual void InjectText(std::string_view utf8) = 0;
    virtual void InjectEditKey(TextEditKey key) = 0;
};

}  // namespace engine
