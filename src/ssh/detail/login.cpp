#include "ssh/detail/login.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "config/read_file.hpp"
#include "ssh/detail/reach.hpp"
#include "ssh/keys.hpp"
#include "ssh/words.hpp"

namespace tarnwick::ssh::detail {

using std::chrono::milliseconds;

namespace {

using Methods = std::vector<std::string>;

bool has(const Methods& m, std::string_view name) {
  return std::find(m.begin(), m.end(), name) != m.end();
}

std::string joined(const Methods& m) {
  std::string out = "[";
  for (std::size_t i = 0; i < m.size(); ++i) out += (i ? ", " : "") + m[i];
  return out + "]";
}

Methods methods_of(ssh_session s) {
  int mask = ssh_userauth_list(s, nullptr);
  Methods out;
  if (mask & SSH_AUTH_METHOD_PUBLICKEY) out.push_back("publickey");
  if (mask & SSH_AUTH_METHOD_PASSWORD) out.push_back("password");
  if (mask & SSH_AUTH_METHOD_INTERACTIVE) out.push_back("keyboard-interactive");
  if (mask & SSH_AUTH_METHOD_HOSTBASED) out.push_back("hostbased");
  if (mask & SSH_AUTH_METHOD_GSSAPI_MIC) out.push_back("gssapi-with-mic");
  return out;
}

// Runs a non-blocking library call until it stops asking to be called again.
// The library does not always notice a server that hung up while a request was pending, so a
// stream that ended gives the library a moment to read what came before the end, then fails.
// A request the server does not complete within the connect timeout fails as stalled, whatever
// it sends meanwhile: a packet larger than the library takes, or a banner of megabytes, would
// otherwise hold the login until the server gives up. Waits for the user are not requests.
template <class F>
Task<int> call(AttemptCtx& a, const F& f) {
  int after_end = 0;
  const auto deadline = std::chrono::steady_clock::now() + a.patience;
  for (;;) {
    int rc = f();
    if (rc != SSH_AUTH_AGAIN && rc != SSH_AGAIN) co_return rc;
    if (a.session->server_gone() && ++after_end > 5) co_return SSH_AUTH_ERROR;
    if (std::chrono::steady_clock::now() >= deadline) {
      log::warn("ssh: {}: the server did not answer a login request within {} s",
                a.target.display(), a.patience.count());
      a.stalled = true;
      co_return SSH_AUTH_ERROR;
    }
    co_await a.session->wait_readable(milliseconds(50));
  }
}

CloseReason login_error(AttemptCtx& a) {
  if (a.stalled) return close::LoginStalled{static_cast<std::uint64_t>(a.patience.count())};
  if (a.session->connection_gone()) return close::LoginDropped{};
  return close::Error{a.session->error_text()};
}

// A C string copy for the library, wiped when done.
struct CText {
  explicit CText(std::string_view v) : s(v) {}
  ~CText() { base::secure_wipe(s.data(), s.size()); }
  const char* c() const { return s.c_str(); }
  std::string s;
};

// Asks for the answer to `question`; an answer kept from the try before goes only to the
// question it was given for, and not to one asked again after a refusal.
Task<std::optional<base::SecretBytes>> ask(AttemptCtx& a, const std::optional<fs::path>& key,
                                           bool retry, const LoginQuestion& question) {
  if (!retry) {
    auto it = std::find_if(a.kept.begin(), a.kept.end(), [&](const Outwaited& k) {
      return k.key == key && k.question == question;
    });
    if (it != a.kept.end()) {
      auto secret = std::move(it->secret);
      a.kept.erase(it);
      co_return secret;
    }
  }
  if (question.kind == LoginQuestion::Kind::Further)
    log::info("ssh: {}: a further login step after {}: the server asks \"{}\"", a.target.display(),
              a.questions.first_step(), question.prompt);
  auto [reply, answer] = base::oneshot<base::SecretBytes>();
  if (!a.events.send(
          connect_event::Secret{SecretRequest{a.target, key, std::move(reply), retry, question}}))
    co_return std::nullopt;
  auto got = co_await await_answer(answer, a.listening);
  a.late(key, question, got);
  co_return got;
}

Task<std::optional<base::SecretBytes>> ask_password(AttemptCtx& a, bool retry,
                                                    const LoginQuestion& question) {
  const std::optional<fs::path> no_key;
  co_return co_await ask(a, no_key, retry, question);
}

Task<std::optional<base::SecretBytes>> ask_passphrase(AttemptCtx& a, const fs::path& key,
                                                      bool retry) {
  const std::optional<fs::path> asked_key = key;
  const auto question = LoginQuestion::passphrase();
  co_return co_await ask(a, asked_key, retry, question);
}

struct KbdOutcome {
  enum class Kind { Success, Rejected, Partial, Reason } kind;
  Methods methods;
  std::optional<CloseReason> reason;
};

// A request with more questions than this is refused: no dialog holds them.
constexpr std::size_t kMaxQuestions = 16;
// Rounds without a question in a row: a server may send one to show a text or to end its
// conversation, and one that sends nothing else would keep the login going for ever.
constexpr int kMaxEmptyRounds = 8;
// Rounds with questions in one attempt: a login needs a few (a password, a code, a new password
// twice); a server that goes on asking would keep the user answering for ever.
constexpr std::uint32_t kMaxQuestionRounds = 32;

// Coroutine parameters are references or pointers: GCC 12 destroys by-value temporaries of a
// co_await expression twice.
Task<KbdOutcome> kbd_login(AttemptCtx& a, const base::SecretBytes* saved) {
  using K = KbdOutcome::Kind;
  ssh_session s = a.raw();
  bool retry = false;
  bool saved_used = false;
  for (int attempt = 1;; ++attempt) {
    bool asked = false;
    int empty_rounds = 0;
    a.questions.new_try();
    int rc = co_await call(a, [&] { return ssh_userauth_kbdint(s, nullptr, nullptr); });
    for (;;) {
      if (rc == SSH_AUTH_ERROR) co_return KbdOutcome{K::Reason, {}, login_error(a)};
      if (rc == SSH_AUTH_SUCCESS) co_return KbdOutcome{K::Success, {}, {}};
      if (rc == SSH_AUTH_PARTIAL) co_return KbdOutcome{K::Partial, methods_of(s), {}};
      if (rc == SSH_AUTH_DENIED) {
        log::debug("ssh: {}: answers not accepted", a.target.display());
        break;
      }
      // An info request.
      int n = ssh_userauth_kbdint_getnprompts(s);
      log::debug("ssh: {}: the server asks {} question(s)", a.target.display(), std::max(n, 0));
      // Every text of the request is the server's: it is cleaned here, before anything shows it,
      // so that it cannot draw over the dialog, hide its fields or pass for the program's own.
      if (n > static_cast<int>(kMaxQuestions)) {
        co_return KbdOutcome{K::Reason,
                             {},
                             CloseReason(close::TooManyQuestions{
                                 static_cast<std::uint32_t>(kMaxQuestions),
                                 close::QuestionLimit::AtOnce, static_cast<std::uint32_t>(n)})};
      }
      if (n > 0 && ++a.question_rounds > kMaxQuestionRounds) {
        co_return KbdOutcome{
            K::Reason, {}, CloseReason(close::TooManyQuestions{kMaxQuestionRounds})};
      }
      if (n > 0) {
        empty_rounds = 0;
      } else if (++empty_rounds > kMaxEmptyRounds) {
        co_return KbdOutcome{
            K::Reason,
            {},
            CloseReason(close::TooManyQuestions{static_cast<std::uint32_t>(kMaxEmptyRounds),
                                                close::QuestionLimit::EmptyRounds})};
      }
      std::vector<kbd::Question> qs;
      for (int i = 0; i < n; ++i) {
        char echo = 0;
        const char* p = ssh_userauth_kbdint_getprompt(s, static_cast<unsigned>(i), &echo);
        qs.push_back({base::peer_lines(p ? p : ""), echo != 0});
      }
      if (qs.size() == 1 && is_password_prompt(qs[0].prompt, qs[0].echo)) {
        std::optional<base::SecretBytes> answer;
        const auto question =
            a.questions.name(LoginQuestion::Method::Keyboard, qs[0].prompt, retry);
        if (saved && !saved_used) {
          answer = *saved;
          saved_used = true;
        } else {
          asked = true;
          answer = co_await ask_password(a, retry, question);
          if (!answer) co_return KbdOutcome{K::Reason, {}, CloseReason(close::ByUser{})};
        }
        CText t(answer->view());
        ssh_userauth_kbdint_setanswer(s, 0, t.c());
      } else if (!qs.empty()) {
        asked = true;
        auto [reply, answer] = base::oneshot<std::vector<base::SecretBytes>>();
        const char* name = ssh_userauth_kbdint_getname(s);
        const char* instr = ssh_userauth_kbdint_getinstruction(s);
        kbd::Questions q{base::peer_lines(name ? name : ""), base::peer_lines(instr ? instr : ""),
                         qs, std::move(reply), retry};
        if (!a.events.send(connect_event::Questions{std::move(q)}))
          co_return KbdOutcome{K::Reason, {}, CloseReason(close::ByUser{})};
        auto answers = co_await await_answer(answer, a.listening);
        // The server's own questions are asked again by the next login, not answered unasked.
        if (answers && a.session->server_gone()) a.outwaited_any = true;
        if (!answers || answers->size() != qs.size())
          co_return KbdOutcome{K::Reason, {}, CloseReason(close::ByUser{})};
        for (std::size_t i = 0; i < answers->size(); ++i) {
          CText t((*answers)[i].view());
          ssh_userauth_kbdint_setanswer(s, static_cast<unsigned>(i), t.c());
        }
      }
      rc = co_await call(a, [&] { return ssh_userauth_kbdint(s, nullptr, nullptr); });
    }
    if (asked && attempt < 3) {
      retry = true;
      continue;
    }
    co_return KbdOutcome{K::Rejected, {}, {}};
  }
}

Task<LoginResult> second_factor(AttemptCtx& a, const Methods& methods, const LoginMethod& first) {
  if (!has(methods, "keyboard-interactive")) {
    log::info("ssh: {}: the server wants another method we do not have: {}", a.target.display(),
              joined(methods));
    co_return base::err(CloseReason(close::AuthFailed{}));
  }
  a.questions.first_step_done(words(first));
  auto r = co_await kbd_login(a, nullptr);
  switch (r.kind) {
    case KbdOutcome::Kind::Success: co_return first;
    case KbdOutcome::Kind::Reason: co_return base::err(std::move(*r.reason));
    default: co_return base::err(CloseReason(close::AuthFailed{}));
  }
}

Task<LoginResult> password_login(AttemptCtx& a, const base::SecretBytes& password) {
  ssh_session s = a.raw();
  int rc;
  {
    CText pw(password.view());
    rc = co_await call(a, [&] { return ssh_userauth_password(s, nullptr, pw.c()); });
  }
  if (rc == SSH_AUTH_ERROR) co_return base::err(login_error(a));
  if (rc == SSH_AUTH_SUCCESS) co_return LoginMethod::password();
  auto methods = methods_of(s);
  const auto by_password = LoginMethod::password();
  if (rc == SSH_AUTH_PARTIAL) co_return co_await second_factor(a, methods, by_password);
  if (!has(methods, "password") && has(methods, "keyboard-interactive")) {
    auto r = co_await kbd_login(a, &password);
    switch (r.kind) {
      case KbdOutcome::Kind::Success: co_return LoginMethod::password();
      case KbdOutcome::Kind::Partial: co_return co_await second_factor(a, r.methods, by_password);
      case KbdOutcome::Kind::Rejected: co_return base::err(CloseReason(close::AuthFailed{}));
      case KbdOutcome::Kind::Reason: co_return base::err(std::move(*r.reason));
    }
  }
  log::info("ssh: {}: password not accepted", a.target.display());
  co_return base::err(CloseReason(close::AuthFailed{}));
}

// Up to three passwords the user types, each tried in turn.
Task<LoginResult> asked_password_login(AttemptCtx& a) {
  for (int i = 0; i < 3; ++i) {
    a.questions.new_try();
    const auto question = a.questions.name(LoginQuestion::Method::Password, {}, i > 0);
    auto pw = co_await ask_password(a, i > 0, question);
    if (!pw) co_return base::err(CloseReason(close::ByUser{}));
    auto r = co_await password_login(a, *pw);
    if (r) co_return r;
    if (!r.error().is<close::AuthFailed>()) co_return r;
  }
  co_return base::err(CloseReason(close::AuthFailed{}));
}

// A key loaded off the runtime's threads (decryption may run a slow key derivation).
struct Loaded {
  std::optional<PrivateKey> key;
  std::optional<KeyError> error;
};

Task<Loaded> load_off_runtime(const KeySource& source,
                              const std::optional<base::SecretBytes>& pass) {
  auto load = [source, pass] {
    auto r = load_key(source, pass ? &*pass : nullptr);
    if (r) return Loaded{std::move(*r), std::nullopt};
    return Loaded{std::nullopt, std::move(r).error()};
  };
  return off_runtime(load);
}

std::optional<fs::path> path_of(const KeySource& src) {
  if (auto* f = std::get_if<key_source::File>(&src)) return f->path;
  return std::nullopt;
}

CloseReason key_failure(const KeySource& src, const KeyError& e) {
  auto path = path_of(src);
  auto problem = key_problem_of(e);
  log::info("ssh: private key {}: {}", debug(path), debug(problem));
  if (e.kind == KeyError::Kind::Io && e.code == std::errc::no_such_file_or_directory && path)
    return close::KeyFileMissing{*path};
  return close::KeyUnreadable{path, problem};
}

// Whether a load failed for want of the right passphrase rather than over the key itself.
bool passphrase_failed(const KeySource& source, const Loaded& loaded, bool given) {
  if (loaded.key) return false;
  if (loaded.error->kind == KeyError::Kind::Encrypted) return true;
  if (!given) return false;
  auto needs = needs_passphrase(source);
  return needs && *needs;
}

Task<LoginResult> key_login(AttemptCtx& a, auth_data::Key& k) {
  std::optional<base::SecretBytes> pass = k.passphrase;
  auto loaded = co_await load_off_runtime(k.source, pass);
  // The server is reached and its key settled: only now is the user asked for the passphrase.
  for (int i = 0; k.ask && i < 3 && passphrase_failed(k.source, loaded, pass.has_value()); ++i) {
    const fs::path asked_key = path_of(k.source).value_or(fs::path());
    pass = co_await ask_passphrase(a, asked_key, i > 0 || k.passphrase.has_value());
    if (!pass) co_return base::err(CloseReason(close::ByUser{}));
    loaded = co_await load_off_runtime(k.source, pass);
  }
  if (!loaded.key) {
    if (loaded.error->kind == KeyError::Kind::Encrypted)
      co_return base::err(CloseReason(close::BadPassphrase{}));
    if (pass) {
      auto needs = needs_passphrase(k.source);
      if (needs && *needs) co_return base::err(CloseReason(close::BadPassphrase{}));
    }
    co_return base::err(key_failure(k.source, *loaded.error));
  }
  ssh_session s = a.raw();
  int rc = co_await call(a, [&] { return ssh_userauth_publickey(s, nullptr, loaded.key->raw()); });
  auto method = LoginMethod::with_key(path_of(k.source));
  if (rc == SSH_AUTH_SUCCESS) co_return method;
  if (rc == SSH_AUTH_PARTIAL) {
    log::debug("ssh: {}: key accepted, the server wants more", a.target.display());
    const auto methods = methods_of(s);
    co_return co_await second_factor(a, methods, method);
  }
  if (rc == SSH_AUTH_DENIED) co_return base::err(CloseReason(close::AuthFailed{}));
  co_return base::err(login_error(a));
}

struct Candidate {
  fs::path path;
  base::SecretBytes text;
  std::optional<PrivateKey> key;
  KeyInfo public_key;
};

std::optional<Candidate> load_candidate(const fs::path& path) {
  auto text = read_key_file(path);
  if (!text) return std::nullopt;
  Candidate c{path, std::move(*text), std::nullopt, {}};
  auto k = decode_key(c.text.view(), nullptr);
  if (k) {
    c.public_key = k->public_info();
    c.key = std::move(*k);
    return c;
  }
  if (k.error().kind != KeyError::Kind::Encrypted) {
    log::debug("{}: not a usable private key: {}", path.string(), debug(key_problem_of(k.error())));
    return std::nullopt;
  }
  if (auto pub = public_half(c.text.view())) {
    c.public_key = *pub;
    return c;
  }
  // A public key line is a few kilobytes at most.
  auto pub_text = config::read_whole_file(path.string() + ".pub", 1 * config::kMiB);
  std::istringstream in(pub_text ? *pub_text : std::string());
  std::string type, b64;
  if (in >> type >> b64) {
    if (auto pub = parse_public_key(type, b64)) {
      c.public_key = *pub;
      return c;
    }
  }
  log::debug("{}: encrypted key without a public half", path.string());
  return std::nullopt;
}

struct CandidateSlot {
  std::optional<Candidate> c;
};

Task<LoginResult> auto_login(AttemptCtx& a, const std::vector<fs::path>& keys) {
  ssh_session s = a.raw();
  int rc = co_await call(a, [&] { return ssh_userauth_none(s, nullptr); });
  if (rc == SSH_AUTH_ERROR) co_return base::err(login_error(a));
  if (rc == SSH_AUTH_SUCCESS) co_return LoginMethod::none();
  auto methods = methods_of(s);
  log::debug("ssh: {}: the server offers {}", a.target.display(), joined(methods));
  for (const auto& path : keys) {
    if (!methods.empty() && !has(methods, "publickey")) break;
    const auto load = [path] { return CandidateSlot{load_candidate(path)}; };
    auto slot = co_await off_runtime(load);
    if (!slot.c) continue;
    Candidate& c = *slot.c;
    log::debug("ssh: {}: offering key {}", a.target.display(), path.string());
    ssh_key pub = nullptr;
    auto sp = c.public_key.openssh.find(' ');
    std::string b64 = sp == std::string::npos ? "" : c.public_key.openssh.substr(sp + 1);
    if (ssh_pki_import_pubkey_base64(
            b64.c_str(), ssh_key_type_from_name(c.public_key.algorithm.c_str()), &pub) != SSH_OK)
      continue;
    rc = co_await call(a, [&] { return ssh_userauth_try_publickey(s, nullptr, pub); });
    ssh_key_free(pub);
    if (rc == SSH_AUTH_ERROR) co_return base::err(login_error(a));
    if (rc != SSH_AUTH_SUCCESS) {
      log::debug("ssh: {}: key {} not accepted", a.target.display(), path.string());
      methods = methods_of(s);
      continue;
    }
    // The server takes this public half: only now is the private key opened.
    if (!c.key) {
      for (int i = 0; i < 3 && !c.key; ++i) {
        auto pass = co_await ask_passphrase(a, path, i > 0);
        if (!pass) co_return base::err(CloseReason(close::ByUser{}));
        auto text = c.text;
        const auto open = [text = std::move(text), pass = std::move(*pass)]() {
          auto r = decode_key(text.view(), &pass);
          return r ? std::optional<PrivateKey>(std::move(*r)) : std::nullopt;
        };
        auto k = co_await off_runtime(open);
        if (k) c.key = std::move(*k);
      }
      if (!c.key) co_return base::err(CloseReason(close::BadPassphrase{}));
    }
    if (!ssh_is_connected(s)) co_return base::err(CloseReason(close::LoginDropped{}));
    rc = co_await call(a, [&] { return ssh_userauth_publickey(s, nullptr, c.key->raw()); });
    if (rc == SSH_AUTH_SUCCESS) co_return LoginMethod::with_key(path);
    if (rc == SSH_AUTH_ERROR) {
      if (a.stalled || !ssh_is_connected(s)) co_return base::err(login_error(a));
      co_return base::err(CloseReason(close::Error{a.session->error_text()}));
    }
    methods = methods_of(s);
    if (rc == SSH_AUTH_PARTIAL) {
      log::debug("ssh: {}: key accepted, the server wants more", a.target.display());
      break;
    }
    log::debug("ssh: {}: key {} not accepted", a.target.display(), path.string());
  }
  if (methods.empty() || has(methods, "password")) co_return co_await asked_password_login(a);
  if (has(methods, "keyboard-interactive")) {
    const auto by_password = LoginMethod::password();
    auto r = co_await kbd_login(a, nullptr);
    switch (r.kind) {
      case KbdOutcome::Kind::Success: co_return LoginMethod::password();
      case KbdOutcome::Kind::Partial: co_return co_await second_factor(a, r.methods, by_password);
      case KbdOutcome::Kind::Rejected: co_return base::err(CloseReason(close::AuthFailed{}));
      case KbdOutcome::Kind::Reason: co_return base::err(std::move(*r.reason));
    }
  }
  co_return base::err(CloseReason(close::AuthFailed{}));
}

}  // namespace

void AttemptCtx::late(const std::optional<fs::path>& key, const LoginQuestion& question,
                      const std::optional<base::SecretBytes>& answer) {
  if (!answer || !session->server_gone()) return;
  // A further question is asked again by the next login: a code may not serve twice, and what
  // answers it is never kept.
  if (question.keeps()) outwaited.push_back({key, question, *answer});
  outwaited_any = true;
}

void QuestionTrail::first_step_done(std::string how) {
  done_ = true;
  done_how_ = std::move(how);
}

LoginQuestion QuestionTrail::name(LoginQuestion::Method method, std::string prompt, bool refused) {
  using Kind = LoginQuestion::Kind;
  LoginQuestion q{Kind::Further, method, std::move(prompt)};
  if (!done_) {
    if (!first_) {
      q.kind = Kind::Password;
      first_ = q;
    } else if (!in_try_ && refused &&
               (q.prompt == first_->prompt || first_->method == LoginQuestion::Method::Password)) {
      // Asked again at the start of a try after a refusal: the first question once more (a
      // password given by the password request is asked by keyboard-interactive in its stead).
      q.kind = Kind::Password;
    }
  }
  in_try_ = true;
  return q;
}

std::string QuestionTrail::first_step() const {
  if (done_) return "the login " + done_how_;
  if (first_ && first_->method == LoginQuestion::Method::Keyboard)
    return "the answer to \"" + first_->prompt + "\"";
  return "the password";
}

Task<LoginResult> login(AttemptCtx& a, Auth& auth) {
  if (auto* p = std::get_if<auth_data::Password>(&auth)) {
    if (p->ask) co_return co_await asked_password_login(a);
    // The given password answers the first question.
    a.questions.new_try();
    (void)a.questions.name(LoginQuestion::Method::Password, {}, false);
    co_return co_await password_login(a, p->password);
  }
  if (auto* k = std::get_if<auth_data::Key>(&auth)) co_return co_await key_login(a, *k);
  co_return co_await auto_login(a, std::get<auth_data::Auto>(auth).keys);
}

}  // namespace tarnwick::ssh::detail
