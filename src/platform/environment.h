// Environment variables and the program's own path.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace talvo {

class Environment {
  public:
    virtual ~Environment() = default;
    // The variable's value as the host holds it (UTF-8), or nullopt when it is not set.
    virtual std::optional<std::string> get(std::string_view name) const = 0;
    // Full host path of the running executable.
    virtual std::string programPath() const = 0;
};

class SystemEnvironment final : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
    std::string programPath() const override;
};

class FixedEnvironment final : public Environment {
  public:
    FixedEnvironment() = default;
    explicit FixedEnvironment(std::map<std::string, std::string> vars, std::string program = {})
        : vars_(std::move(vars)), program_(std::move(program)) {}
    std::optional<std::string> get(std::string_view name) const override {
        auto it = vars_.find(std::string(name));
        if (it == vars_.end()) return std::nullopt;
        return it->second;
    }
    std::string programPath() const override { return program_; }
    void set(std::string name, std::string value) { vars_[std::move(name)] = std::move(value); }
    void setProgramPath(std::string p) { program_ = std::move(p); }

  private:
    std::map<std::string, std::string> vars_;
    std::string program_;
};

}  // namespace talvo
