# English (core language): every message of zh-CN.ftl must be here.

## Application
app-name = Tarnwick Terminal
center-count = { $n ->
    [one] { $n } connection
   *[other] { $n } connections
}
settings-unit_seconds = { " " }s
