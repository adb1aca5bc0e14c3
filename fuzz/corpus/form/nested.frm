object Form1: TForm1
  object Label1: TLabel
    object Label2: TLabel
    end
  end
end
