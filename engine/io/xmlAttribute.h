// One named attribute of an XML element, and the number texts of every own XML file.
#pragma once

#include <string>

namespace RIR
{
namespace IO
{
namespace XML
{

// Number texts are the same whatever the process locale: a point as decimal
// separator, no grouping. int and unsigned int are written in decimal, float
// with 7 significant digits, or 8 or 9 when fewer would not read back as the
// same float, and double with 16, in the shorter of the fixed and the exponent
// form without trailing zeros (the float 0.1 gives "0.1", 100.0 gives "100",
// 1e-8 gives "1e-08", the largest float "3.4028235e+38").
class xmlAttribute
{
public:
    xmlAttribute() = default;
    xmlAttribute(const std::string& name, const std::string& value);
    xmlAttribute(const std::string& name, const std::wstring& value);
    xmlAttribute(const std::string& name, int value);
    xmlAttribute(const std::string& name, unsigned int value);
    xmlAttribute(const std::string& name, float value);
    xmlAttribute(const std::string& name, double value);
    xmlAttribute(const xmlAttribute&) = default;
    xmlAttribute& operator=(const xmlAttribute&) = default;
    virtual ~xmlAttribute() = default;

    const std::string& getName() const { return name; }
    const std::string& getValue() const { return value; }
    void setName(const std::string& newName) { name = newName; }

    void setValue(const std::string& text) { value = text; }
    // Stored as UTF-8 (engine/system/textEncoding.h).
    void setValue(const std::wstring& text);
    void setValue(int number);
    void setValue(unsigned int number);
    void setValue(float number);
    void setValue(double number);

    // The whole text, blanks around it allowed, must be one decimal number of
    // the type ("+7" and " 42 " succeed; "42a", "1.5" and "0x10" fail). An empty
    // or blank text gives 0. long holds 32 bits in the files, so its range is
    // that of int. A number out of range fails. On failure out is untouched.
    bool queryIntValue(int& out) const;
    bool queryLongValue(long& out) const;
    bool queryUnsignedIntValue(unsigned int& out) const;
    // The number at the start of the text, after blanks ("1.5mm" gives 1.5).
    // Always true: a text that does not start with a number, or one out of the
    // type's range, leaves out untouched. Exponents of any width are read.
    bool queryFloatValue(float& out) const;
    bool queryDoubleValue(double& out) const;

    // target takes this name and value.
    virtual void cloneTo(xmlAttribute* target) const;

private:
    std::string name;
    std::string value;
};

} // namespace XML
} // namespace IO
} // namespace RIR
